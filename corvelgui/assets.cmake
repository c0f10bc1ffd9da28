# Built-in toolkit assets. The placeholder picture of image buttons is drawn at
# build time by tools/button-image and compiled in as default_button_png.
set(CORVELGUI_BUTTON_PNG ${ROVANTA_GEN_DIR}/default_button.png)
add_custom_command(OUTPUT ${CORVELGUI_BUTTON_PNG}
  COMMAND rovanta-button-image ${CORVELGUI_BUTTON_PNG}
  DEPENDS rovanta-button-image
  COMMENT "Drawing the built-in image button picture")
rovanta_embed(CORVELGUI_GENERATED ${CORVELGUI_BUTTON_PNG} default_button_png)

# The German catalogue of the toolkit's own texts: compiled from po/de.po by
# msgfmt at build time and compiled in as mo_de (registered by GuiTr.cpp).
find_program(ROVANTA_MSGFMT msgfmt REQUIRED)
set(CORVELGUI_MO_DE ${ROVANTA_GEN_DIR}/corvelgui_de.mo)
add_custom_command(OUTPUT ${CORVELGUI_MO_DE}
  COMMAND ${ROVANTA_MSGFMT} --check --output-file=${CORVELGUI_MO_DE} ${CMAKE_CURRENT_SOURCE_DIR}/po/de.po
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/de.po
  COMMENT "Compiling the German toolkit catalogue")
rovanta_embed(CORVELGUI_GENERATED ${CORVELGUI_MO_DE} mo_de)
