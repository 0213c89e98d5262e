/*
 * Loads the file's version resource and splits its fixed record into four numbers, writing them
 * only after every check has passed.
 */
#include "readfileversion.h"

#include <windows.h>

#include <vector>

bool readFileVersion(const wchar_t *p_Path, int *p_Version)
{
    const DWORD size = GetFileVersionInfoSizeW(p_Path, nullptr);
    if (size == 0)
        return false;
    std::vector<char> buffer(size);
    if (!GetFileVersionInfoW(p_Path, 0, size, buffer.data()))
        return false;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(buffer.data(), L"\\", &value, &length) || value == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return false;
    // Points into buffer, so it needs no freeing.
    const auto *info = static_cast<const VS_FIXEDFILEINFO *>(value);
    // Each DWORD holds two parts, high word first: 0x00020005 gives 2 and 5.
    p_Version[0] = HIWORD(info->dwFileVersionMS);
    p_Version[1] = LOWORD(info->dwFileVersionMS);
    p_Version[2] = HIWORD(info->dwFileVersionLS);
    p_Version[3] = LOWORD(info->dwFileVersionLS);
    return true;
}
