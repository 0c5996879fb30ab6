# The hardening Debian builds its packages with, as dpkg-buildflags gives it on
# the system that builds: preprocessor, compiler and linker flags, without the
# optimisation and debug information the build type chooses, nor the mapping of
# the package's own build folder. Stack clash protection is added where
# dpkg-buildflags does not give it (Debian 12), as debian/rules adds it.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(aquarium_dpkg_buildflags flag out)
    execute_process(COMMAND env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${flag}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

aquarium_dpkg_buildflags(CPPFLAGS cppflags)
aquarium_dpkg_buildflags(CXXFLAGS cxxflags)
aquarium_dpkg_buildflags(LDFLAGS ldflags)
if(NOT "-fstack-clash-protection" IN_LIST cxxflags)
    list(APPEND cxxflags -fstack-clash-protection)
endif()
list(JOIN cppflags " " cppflags)
list(JOIN cxxflags " " cxxflags)
list(JOIN ldflags " " ldflags)
set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} ${cppflags} ${cxxflags}")
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${ldflags}")
message(STATUS "Hardened as Debian's packages: ${cppflags} ${cxxflags} ${ldflags}")
