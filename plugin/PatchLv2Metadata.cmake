# Corrects the metadata that JUCE 7.0.5 generates into the LV2 bundle (run after each LV2 link):
# the plug-in is filed as a delay, and the files validate against the LV2 schemas.
# Each edit either finds what it replaces or finds it already done; anything else stops the
# build, so that a changed generator is noticed.

function(qv_patch text from to)
    string(FIND "${${text}}" "${from}" at)
    if(at EQUAL -1)
        string(FIND "${${text}}" "${to}" done)
        if(done EQUAL -1)
            message(FATAL_ERROR "${path}: neither found nor already changed:\n${from}")
        endif()
        return()
    endif()
    string(REPLACE "${from}" "${to}" patched "${${text}}")
    set(${text} "${patched}" PARENT_SCOPE)
endfunction()

# manifest.ttl: the class; and JUCE's presets store the program under a key of the plug-in's
# own, which a host (and the validator) must find defined.
set(path "${BUNDLE}/manifest.ttl")
file(READ "${path}" ttl)
qv_patch(ttl "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:DelayPlugin ;")
string(REGEX MATCH "<[^<>]*:Program>" program_key "${ttl}")
if(program_key AND NOT ttl MATCHES "rdf-syntax-ns#Property")
    string(APPEND ttl "\n${program_key}\n"
        "\ta <http://www.w3.org/1999/02/22-rdf-syntax-ns#Property> ;\n"
        "\t<http://www.w3.org/2000/01/rdf-schema#label> \"Program\" ;\n"
        "\t<http://www.w3.org/2000/01/rdf-schema#range> <http://www.w3.org/2001/XMLSchema#int> .\n")
endif()
file(WRITE "${path}" "${ttl}")

# dsp.ttl: doap:maintainer and doap:release belong to a doap:Project; an empty mailbox would
# point hosts at the bundle's own file.
set(path "${BUNDLE}/dsp.ttl")
file(READ "${path}" ttl)
qv_patch(ttl "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:DelayPlugin , doap:Project ;")
string(REPLACE "\t\tfoaf:mbox <> ;\n" "" ttl "${ttl}")
file(WRITE "${path}" "${ttl}")

# ui.ttl: noUserResize is a feature, not extension data; options' interface is extension data,
# not a feature.
set(path "${BUNDLE}/ui.ttl")
file(READ "${path}" ttl)
qv_patch(ttl "\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;"
             "\t\topts:interface ,\n\t\tui:resize ;")
qv_patch(ttl "\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;"
             "\t\tui:noUserResize ,\n\t\topts:options ;")
file(WRITE "${path}" "${ttl}")
