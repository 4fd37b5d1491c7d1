# Run first by `cmake --install`: notes in RATING_CREATED_DIRS_RECORD (in the
# build folder) each folder of RATING_INSTALL_DIRS, and each folder above it
# up to the prefix, that does not exist yet, so that `make uninstall`
# (cmake/uninstall.cmake) removes the folders this install made and no other.
# Records add up over several installs.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(created "")
if(EXISTS "${RATING_CREATED_DIRS_RECORD}")
  file(STRINGS "${RATING_CREATED_DIRS_RECORD}" created)
endif()
if(NOT IS_DIRECTORY "${root}")
  list(APPEND created "${root}")
endif()
foreach(dir IN LISTS RATING_INSTALL_DIRS)
  set(path "${root}")
  string(REPLACE "/" ";" parts "${dir}")
  foreach(part IN LISTS parts)
    set(path "${path}/${part}")
    if(NOT IS_DIRECTORY "${path}")
      list(APPEND created "${path}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${RATING_CREATED_DIRS_RECORD}" "${text}\n")
