# The web build's libraries: built for WebAssembly by scripts/web into VESK_WEB_PREFIX, given the
# same target names as the desktop's packages so the folders link them the same way.
if(NOT VESK_WEB_PREFIX)
  message(FATAL_ERROR "VESK_WEB needs VESK_WEB_PREFIX: the folder scripts/web installs Bullet, SDL2 and SQLite into")
endif()

function(vesk_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  foreach(lib ${ARG_LIBS})
    if(NOT EXISTS ${VESK_WEB_PREFIX}/lib/${lib})
      message(FATAL_ERROR "${VESK_WEB_PREFIX}/lib/${lib} is missing: run scripts/web to build the web dependencies")
    endif()
    target_link_libraries(${target} INTERFACE ${VESK_WEB_PREFIX}/lib/${lib})
  endforeach()
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
endfunction()

vesk_web_library(SQLite::SQLite3 INCLUDES ${VESK_WEB_PREFIX}/include LIBS libsqlite3.a)
vesk_web_library(SDL2::SDL2 INCLUDES ${VESK_WEB_PREFIX}/include LIBS libSDL2.a)
vesk_web_library(PkgConfig::BULLET INCLUDES ${VESK_WEB_PREFIX}/include/bullet
                 LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
# Header-only libraries, from the host's packages (scripts/web links them into the prefix).
vesk_web_library(nlohmann_json::nlohmann_json INCLUDES ${VESK_WEB_PREFIX}/headers)
# glm and stb are found on the host's default include path; here only their folders are seen.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include ${VESK_WEB_PREFIX}/headers)
# WebGL2 comes with the toolchain; EGL (offscreen rendering) is left out of the web build.
vesk_web_library(OpenGL::OpenGL)
vesk_web_library(OpenGL::EGL)
target_link_options(OpenGL::OpenGL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
