# Sanitizers apply to the whole build (JUCE included) so that the tests link
# instrumented code everywhere.
if(ZENTO_SANITIZERS)
    set(_zento_san_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_zento_san_flags})
    add_link_options(-fsanitize=address,undefined)
    # The framework loads the X libraries at run time and unloads them at
    # shut-down, while their process-lifetime caches are still allocated: the
    # leak checker could then no longer tell whose they are, and the library
    # suppressions would miss them. Linked, they stay loaded.
    add_link_options(-Wl,--no-as-needed -lX11 -lXext)
endif()
