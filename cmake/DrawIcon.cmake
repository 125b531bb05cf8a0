# The program's icon, drawn at build time from its one SVG as PNGs of the sizes an icon
# theme keeps (hicolor's folders, from list rows to large views).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(VANTORA_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/vantora.svg)
set(VANTORA_ICON_SIZES 16 24 32 48 64 128 256)

# vantora_draw_icon(SIZE PNG): a rule drawing the icon SIZE pixels square into PNG.
function(vantora_draw_icon size png)
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VANTORA_ICON_SVG}
    DEPENDS ${VANTORA_ICON_SVG} VERBATIM)
endfunction()
