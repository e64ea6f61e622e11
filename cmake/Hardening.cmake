# The hardening Debian builds its packages with, for every build but the
# sanitizer and fuzzing ones (which bring their own run-time checks):
# fortified string and memory functions, a stack protector, relocations made
# read-only after start-up and bound at once, and a position-independent
# program. The flags are dpkg-buildflags' own for this architecture, with
# every hardening feature on; where the tool is missing, those it gives on
# Debian 12. Only the hardening part is taken: the build type decides the
# optimisation and the debugging information.
option(TOLV_HARDEN "Build with the distribution's hardening flags" ON)

if(TOLV_HARDEN AND NOT (TOLV_SANITIZE OR TOLV_TSAN OR TOLV_FUZZ))
  find_program(TOLV_DPKG_BUILDFLAGS dpkg-buildflags)
  set(TOLV_HARDENING_CPPFLAGS -D_FORTIFY_SOURCE=2)
  set(TOLV_HARDENING_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
  set(TOLV_HARDENING_LDFLAGS -Wl,-z,relro -Wl,-z,now)
  if(TOLV_DPKG_BUILDFLAGS)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${TOLV_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
      if(status EQUAL 0)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|f(file|debug|macro)-prefix-map=.*)$")
        set(TOLV_HARDENING_${kind} ${flags})
      endif()
    endforeach()
  endif()
  # Fortification needs the optimiser's view of object sizes: glibc warns,
  # and -Werror fails, without it.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(${TOLV_HARDENING_CPPFLAGS})
  endif()
  add_compile_options(${TOLV_HARDENING_CXXFLAGS})
  add_link_options(${TOLV_HARDENING_LDFLAGS})
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  string(REPLACE ";" " " shown "${TOLV_HARDENING_CPPFLAGS};${TOLV_HARDENING_CXXFLAGS};${TOLV_HARDENING_LDFLAGS}")
  message(STATUS "Hardening: ${shown} -fPIE -pie")
endif()
