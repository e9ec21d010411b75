# The version of a build, written to OUT as ZORVANT_BUILD_VERSION (only when it changes, so an unchanged
# commit rebuilds nothing): VERSION on the release tag vVERSION or outside a git checkout, else
# VERSION+gitDATE.HASH with the commit's UTC time (YYYYMMDDhhmmss) and its first 7 hex digits, so that
# every later commit's package sorts above the one before.
# cmake -DSOURCE=DIR -DVERSION=X.Y.Z -DOUT=FILE -P build_version.cmake
set(version "${VERSION}")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C "${SOURCE}" rev-parse --verify --quiet HEAD
                  OUTPUT_VARIABLE commit RESULT_VARIABLE no_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(no_commit EQUAL 0 AND commit)
    execute_process(COMMAND ${GIT} -C "${SOURCE}" rev-parse --verify --quiet "refs/tags/v${VERSION}^{commit}"
                    OUTPUT_VARIABLE tagged OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT tagged STREQUAL commit)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                              ${GIT} -C "${SOURCE}" log -1 --format=%cd --date=format-local:%Y%m%d%H%M%S HEAD
                      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(SUBSTRING "${commit}" 0 7 short)
      set(version "${VERSION}+git${date}.${short}")
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT "${OUT}" CONTENT "// Made by tools/build_version.cmake at build time.
#pragma once
#define ZORVANT_BUILD_VERSION \"${version}\"
")
