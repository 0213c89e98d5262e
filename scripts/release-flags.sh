# Sourced by the scripts that build the reader as Debian builds a release; needs dpkg-dev.
# release_settings ROOT BUILD: sets the array release_settings to the CMake settings for the
# build folder BUILD of the source ROOT: no build type of CMake's, but Debian's build flags with
# every hardening feature (stack protector, _FORTIFY_SOURCE, RELRO and BIND_NOW). The flags map
# the source folder to "." and the build folder to "build" in what the compiler records, so
# that the folders' names leave no trace and two builds of one commit make the same program.
release_settings() {
    local root=$1 build=$2 cppflags cxxflags ldflags
    cppflags=$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
    cxxflags=$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
    ldflags=$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
    release_settings=(
        -DCMAKE_BUILD_TYPE=None
        "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags -ffile-prefix-map=$build=build"
        "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
    )
}

# release_epoch BUILD: exports SOURCE_DATE_EPOCH, the time of the changelog that the configured
# BUILD holds, for every time that the build and the package record.
release_epoch() {
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$1/packaging/changelog.Debian" -S Timestamp)
    export SOURCE_DATE_EPOCH
}
