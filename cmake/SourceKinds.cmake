# Which part of the program a file under src/ belongs to. A file belongs to the views
# when its name starts with TForm, TFrame, TAbout (the about box) or Qt; the
# programs' main files (app/main.cpp and every file in cli/) belong to their
# programs; every other file belongs to the engine, which links no Qt.
#
# src/CMakeLists.txt builds its libraries by this rule and tests/layering checks the
# engine's files by it, so both read it from here (the layering check runs as a
# script: this file sets no target and needs no project).
set(ZAVUV_VIEW_NAME "^(TForm|TFrame|TAbout|Qt)")
set(ZAVUV_PROGRAM_FILE "^(cli/|app/main\\.cpp$)")

# Sets <out> to "program", "view" or "engine" for <file>, a path relative to src/.
function(zavuv_source_kind file out)
  get_filename_component(name "${file}" NAME)
  if(file MATCHES "${ZAVUV_PROGRAM_FILE}")
    set(${out} program PARENT_SCOPE)
  elseif(name MATCHES "${ZAVUV_VIEW_NAME}")
    set(${out} view PARENT_SCOPE)
  else()
    set(${out} engine PARENT_SCOPE)
  endif()
endfunction()
