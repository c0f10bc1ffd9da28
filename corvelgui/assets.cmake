# Built-in toolkit assets: the placeholder picture of image buttons is drawn at
# build time by tools/button-image and compiled in as default_button_png.
set(CORVELGUI_BUTTON_PNG ${ROVANTA_GEN_DIR}/default_button.png)
add_custom_command(OUTPUT ${CORVELGUI_BUTTON_PNG}
  COMMAND rovanta-button-image ${CORVELGUI_BUTTON_PNG}
  DEPENDS rovanta-button-image
  COMMENT "Drawing the built-in image button picture")
rovanta_embed(CORVELGUI_GENERATED ${CORVELGUI_BUTTON_PNG} default_button_png)
