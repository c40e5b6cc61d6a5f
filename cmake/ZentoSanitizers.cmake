# Sanitizers apply to the whole build (JUCE included) so that the tests link
# instrumented code everywhere.
if(ZENTO_SANITIZERS)
    set(_zento_san_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_zento_san_flags})
    add_link_options(-fsanitize=address,undefined)
endif()
