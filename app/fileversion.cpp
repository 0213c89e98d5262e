#include "fileversion.h"

#include <QStringList>
#include <QtGlobal>

#include <string>

#ifndef Q_OS_WIN

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// Executables beyond this are not ours.
constexpr qint64 maxFileSize = 256 * 1024 * 1024;

// The fixed version record (VS_FIXEDFILEINFO): 13 little-endian DWORDs.
constexpr quint32 fixedInfoSignature = 0xFEEF04BD;
constexpr quint64 fixedInfoSize = 52;
constexpr quint64 fixedInfoFileVersionMs = 8;
constexpr quint64 fixedInfoFileVersionLs = 12;

// A read-only window on the file's bytes. Every read is checked against the window's end, so
// offsets and sizes taken from the file can be used as they come.
class Bytes
{
public:
    Bytes() = default;
    Bytes(const char *p_Data, quint64 p_Size) : m_Data(p_Data), m_Size(p_Size) {}

    bool has(quint64 p_Offset, quint64 p_Length) const
    {
        return p_Offset <= m_Size && p_Length <= m_Size - p_Offset;
    }

    bool sub(quint64 p_Offset, quint64 p_Length, Bytes *p_Part) const
    {
        if (!has(p_Offset, p_Length))
            return false;
        *p_Part = Bytes(m_Data + p_Offset, p_Length);
        return true;
    }

    bool equals(quint64 p_Offset, const char *p_Text, quint64 p_Length) const
    {
        return has(p_Offset, p_Length) && std::memcmp(m_Data + p_Offset, p_Text, p_Length) == 0;
    }

    bool u8(quint64 p_Offset, quint8 *p_Value) const { return read(p_Offset, p_Value); }
    bool u16(quint64 p_Offset, quint16 *p_Value) const { return read(p_Offset, p_Value); }
    bool u32(quint64 p_Offset, quint32 *p_Value) const { return read(p_Offset, p_Value); }
    bool u64(quint64 p_Offset, quint64 *p_Value) const { return read(p_Offset, p_Value); }

private:
    template <typename T> bool read(quint64 p_Offset, T *p_Value) const
    {
        if (!has(p_Offset, sizeof(T)))
            return false;
        *p_Value = qFromLittleEndian<T>(m_Data + p_Offset);
        return true;
    }

    const char *m_Data = nullptr;
    quint64 m_Size = 0;
};

// Writes the version only once the whole record is known to be there and signed.
bool readFixedInfo(const Bytes &p_Bytes, quint64 p_Offset, int *p_Version)
{
    quint32 signature = 0;
    quint32 ms = 0;
    quint32 ls = 0;
    if (!p_Bytes.has(p_Offset, fixedInfoSize) || !p_Bytes.u32(p_Offset, &signature) ||
        signature != fixedInfoSignature || !p_Bytes.u32(p_Offset + fixedInfoFileVersionMs, &ms) ||
        !p_Bytes.u32(p_Offset + fixedInfoFileVersionLs, &ls))
        return false;
    p_Version[0] = int(ms >> 16);
    p_Version[1] = int(ms & 0xFFFF);
    p_Version[2] = int(ls >> 16);
    p_Version[3] = int(ls & 0xFFFF);
    return true;
}

// The record within a section that toolchains may pad or align: a sanitizer, for one, puts a
// red zone after it. Records are DWORD-aligned, so only those offsets are looked at.
bool findFixedInfo(const Bytes &p_Section, int *p_Version)
{
    for (quint64 offset = 0; p_Section.has(offset, fixedInfoSize); offset += 4) {
        if (readFixedInfo(p_Section, offset, p_Version))
            return true;
    }
    return false;
}

// --- PE ---

constexpr quint32 peResourceDirectoryIndex = 2;
constexpr quint32 peRtVersion = 16;
constexpr quint32 peSubdirectoryFlag = 0x80000000;
constexpr quint64 peSectionHeaderSize = 40;

class PeSections
{
public:
    PeSections(const Bytes &p_File, quint64 p_Table, quint16 p_Count)
        : m_File(p_File), m_Table(p_Table), m_Count(p_Count)
    {}

    // The file bytes from p_Rva to the end of the section data that holds it.
    bool mapRest(quint32 p_Rva, Bytes *p_Part) const
    {
        for (quint64 i = 0; i < m_Count; ++i) {
            const quint64 header = m_Table + i * peSectionHeaderSize;
            quint32 virtualSize = 0;
            quint32 address = 0;
            quint32 rawSize = 0;
            quint32 rawOffset = 0;
            if (!m_File.u32(header + 8, &virtualSize) || !m_File.u32(header + 12, &address) ||
                !m_File.u32(header + 16, &rawSize) || !m_File.u32(header + 20, &rawOffset))
                return false;
            // Past the virtual size the loader maps zeros, not the file's padding.
            quint64 extent = rawSize;
            if (virtualSize != 0 && virtualSize < rawSize)
                extent = virtualSize;
            if (p_Rva < address || p_Rva - address >= extent)
                continue;
            const quint64 skip = p_Rva - address;
            return m_File.sub(quint64(rawOffset) + skip, extent - skip, p_Part);
        }
        return false;
    }

    // The file bytes behind [p_Rva, p_Rva + p_Length), when one section holds them all.
    bool map(quint32 p_Rva, quint64 p_Length, Bytes *p_Part) const
    {
        Bytes rest;
        return mapRest(p_Rva, &rest) && rest.sub(0, p_Length, p_Part);
    }

private:
    Bytes m_File;
    quint64 m_Table;
    quint16 m_Count;
};

constexpr qint64 peFirstEntry = -1;

// The OffsetToData of the entry with id p_Id in the resource directory at p_Directory, or of
// its first entry for peFirstEntry.
bool findResourceEntry(const Bytes &p_Resources, quint32 p_Directory, qint64 p_Id,
                       quint32 *p_Target)
{
    quint16 named = 0;
    quint16 ids = 0;
    if (!p_Resources.u16(quint64(p_Directory) + 12, &named) ||
        !p_Resources.u16(quint64(p_Directory) + 14, &ids))
        return false;
    const quint64 entries = quint64(p_Directory) + 16;
    const quint64 count = quint64(named) + ids;
    if (p_Id == peFirstEntry)
        return count > 0 && p_Resources.u32(entries + 4, p_Target);
    // Named entries come first; ids follow them.
    for (quint64 i = named; i < count; ++i) {
        quint32 name = 0;
        if (!p_Resources.u32(entries + i * 8, &name))
            return false;
        if (name == quint64(p_Id))
            return p_Resources.u32(entries + i * 8 + 4, p_Target);
    }
    return false;
}

bool findSubdirectory(const Bytes &p_Resources, quint32 p_Directory, qint64 p_Id,
                      quint32 *p_Subdirectory)
{
    quint32 target = 0;
    if (!findResourceEntry(p_Resources, p_Directory, p_Id, &target) ||
        (target & peSubdirectoryFlag) == 0)
        return false;
    *p_Subdirectory = target & ~peSubdirectoryFlag;
    return true;
}

// The VS_VERSIONINFO block: a header of three WORDs, the key L"VS_VERSION_INFO", padding to a
// DWORD boundary, then the fixed record.
bool readVersionBlock(const Bytes &p_Block, int *p_Version)
{
    static const char key[] = "V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0";
    constexpr quint64 keyOffset = 6;
    constexpr quint64 keySize = sizeof(key); // 16 UTF-16 units, the terminator included
    constexpr quint64 valueOffset = (keyOffset + keySize + 3) & ~quint64(3);
    quint16 length = 0;
    quint16 valueLength = 0;
    if (!p_Block.u16(0, &length) || !p_Block.u16(2, &valueLength) ||
        !p_Block.equals(keyOffset, key, keySize) || valueLength < fixedInfoSize ||
        length < valueOffset + fixedInfoSize)
        return false;
    Bytes block;
    return p_Block.sub(0, length, &block) && readFixedInfo(block, valueOffset, p_Version);
}

bool readPeVersion(const Bytes &p_File, int *p_Version)
{
    quint32 peOffset = 0;
    quint32 peSignature = 0;
    if (!p_File.equals(0, "MZ", 2) || !p_File.u32(0x3C, &peOffset) ||
        !p_File.u32(peOffset, &peSignature) || peSignature != 0x00004550)
        return false;

    const quint64 coffHeader = quint64(peOffset) + 4;
    const quint64 optionalHeader = coffHeader + 20;
    quint16 sectionCount = 0;
    quint16 optionalSize = 0;
    quint16 magic = 0;
    if (!p_File.u16(coffHeader + 2, &sectionCount) || !p_File.u16(coffHeader + 16, &optionalSize) ||
        !p_File.u16(optionalHeader, &magic))
        return false;

    // PE32 and PE32+ differ here only in where the data directories start.
    quint64 directoryCountOffset = 0;
    if (magic == 0x10B)
        directoryCountOffset = 92;
    else if (magic == 0x20B)
        directoryCountOffset = 108;
    else
        return false;
    const quint64 resourceEntry = directoryCountOffset + 4 + peResourceDirectoryIndex * 8;
    quint32 directoryCount = 0;
    quint32 resourceRva = 0;
    if (!p_File.u32(optionalHeader + directoryCountOffset, &directoryCount) ||
        directoryCount <= peResourceDirectoryIndex || resourceEntry + 8 > optionalSize ||
        !p_File.u32(optionalHeader + resourceEntry, &resourceRva) || resourceRva == 0)
        return false;

    const PeSections sections(p_File, optionalHeader + optionalSize, sectionCount);
    Bytes resources;
    if (!sections.mapRest(resourceRva, &resources))
        return false;

    // Three fixed levels (type, name, language), so a directory that points back at itself
    // cannot make the walk loop.
    quint32 names = 0;
    quint32 languages = 0;
    quint32 dataEntry = 0;
    if (!findSubdirectory(resources, 0, peRtVersion, &names) ||
        !findSubdirectory(resources, names, peFirstEntry, &languages) ||
        !findResourceEntry(resources, languages, peFirstEntry, &dataEntry) ||
        (dataEntry & peSubdirectoryFlag) != 0)
        return false;

    quint32 dataRva = 0;
    quint32 dataSize = 0;
    Bytes block;
    return resources.u32(dataEntry, &dataRva) && resources.u32(quint64(dataEntry) + 4, &dataSize) &&
           sections.map(dataRva, dataSize, &block) && readVersionBlock(block, p_Version);
}

// --- ELF ---

constexpr quint32 elfSectionNoBits = 8;

bool readElfVersion(const Bytes &p_File, int *p_Version)
{
    static const char sectionName[] = ".lumoria_version"; // compared with its terminator
    quint8 elfClass = 0;
    quint8 encoding = 0;
    if (!p_File.equals(0, "\177ELF", 4) || !p_File.u8(4, &elfClass) || !p_File.u8(5, &encoding) ||
        encoding != 1)
        return false;

    const bool wide = elfClass == 2;
    if (!wide && elfClass != 1)
        return false;
    quint64 tableOffset = 0;
    quint16 entrySize = 0;
    quint16 count = 0;
    quint16 namesIndex = 0;
    if (wide) {
        if (!p_File.u64(0x28, &tableOffset) || !p_File.u16(0x3A, &entrySize) ||
            !p_File.u16(0x3C, &count) || !p_File.u16(0x3E, &namesIndex))
            return false;
    } else {
        quint32 offset32 = 0;
        if (!p_File.u32(0x20, &offset32) || !p_File.u16(0x2E, &entrySize) ||
            !p_File.u16(0x30, &count) || !p_File.u16(0x32, &namesIndex))
            return false;
        tableOffset = offset32;
    }
    const quint64 minEntrySize = wide ? 64 : 40;
    Bytes table;
    if (entrySize < minEntrySize || namesIndex >= count ||
        !p_File.sub(tableOffset, quint64(count) * entrySize, &table))
        return false;

    auto section = [&](quint64 p_Index, quint32 *p_Name, quint32 *p_Type, quint64 *p_Offset,
                       quint64 *p_Size) {
        const quint64 header = p_Index * entrySize;
        if (wide)
            return table.u32(header, p_Name) && table.u32(header + 4, p_Type) &&
                   table.u64(header + 24, p_Offset) && table.u64(header + 32, p_Size);
        quint32 offset = 0;
        quint32 size = 0;
        if (!table.u32(header, p_Name) || !table.u32(header + 4, p_Type) ||
            !table.u32(header + 16, &offset) || !table.u32(header + 20, &size))
            return false;
        *p_Offset = offset;
        *p_Size = size;
        return true;
    };

    quint32 name = 0;
    quint32 type = 0;
    quint64 offset = 0;
    quint64 size = 0;
    Bytes names;
    if (!section(namesIndex, &name, &type, &offset, &size) || !p_File.sub(offset, size, &names))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        if (!section(i, &name, &type, &offset, &size))
            return false;
        if (!names.equals(name, sectionName, sizeof(sectionName)))
            continue;
        Bytes record;
        return type != elfSectionNoBits && p_File.sub(offset, size, &record) &&
               findFixedInfo(record, p_Version);
    }
    return false;
}

} // namespace

bool readFileVersionFromBytes(const char *p_Data, quint64 p_Size, int *p_Version)
{
    const Bytes bytes(p_Data, p_Size);
    return readPeVersion(bytes, p_Version) || readElfVersion(bytes, p_Version);
}

bool readFileVersion(const wchar_t *p_Path, int *p_Version)
{
    QFile file(QString::fromWCharArray(p_Path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0 || size > maxFileSize)
        return false;
    // Mapped, not read: only the headers and the record are ever touched, which keeps the
    // program's look at itself at start-up from reading all of its megabytes.
    const uchar *data = file.map(0, size);
    if (!data)
        return false;
    return readFileVersionFromBytes(reinterpret_cast<const char *>(data), quint64(size), p_Version);
}

#endif

QString fileVersionText(const QString &p_Path)
{
    const std::wstring path = p_Path.toStdWString();
    int version[4] = {0, 0, 0, 0};
    if (!readFileVersion(path.c_str(), version))
        return QString();
    QStringList parts;
    for (int part : version)
        parts << QString::number(part, 10);
    return parts.join(QLatin1Char('.'));
}
