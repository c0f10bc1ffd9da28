# rovanta_embed(OUTVAR INPUT SYMBOL): generate a .cpp that carries INPUT as a byte
# array named SYMBOL (plus SYMBOL_size); the file name is appended to OUTVAR.
function(rovanta_embed outvar input symbol)
  set(out ${ROVANTA_GEN_DIR}/${symbol}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND rovanta-embed ${input} ${out} ${symbol}
    DEPENDS rovanta-embed ${input}
    COMMENT "Embedding ${symbol}")
  set(${outvar} ${${outvar}} ${out} PARENT_SCOPE)
endfunction()
