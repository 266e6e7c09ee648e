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

# manifest.ttl: the class; and no presets of JUCE's, which would list each of the 128 programs
# (most of them "Default") beside the factory presets' own bundle and select a program of whatever
# bank the instance holds.
set(path "${BUNDLE}/manifest.ttl")
file(READ "${path}" ttl)
qv_patch(ttl "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:DelayPlugin ;")
string(REGEX REPLACE "<[^<>\n]*:preset[0-9]+>\n\ta pset:Preset ;\n\tlv2:appliesTo <[^<>\n]*> ;\n\trdfs:label \"[^\"\n]*\" ;\n\tstate:state \\[ <[^<>\n]*:Program> \"[0-9]+\"\\^\\^xsd:int ; \\] \\.\n\n?"
    "" ttl "${ttl}")
if(ttl MATCHES "pset:Preset ;")
    message(FATAL_ERROR "${path}: a preset in a form not known here is left")
endif()
file(WRITE "${path}" "${ttl}")

# dsp.ttl: doap:maintainer and doap:release belong to a doap:Project; an empty mailbox would
# point hosts at the bundle's own file. And the version: JUCE writes the release's minor and
# micro numbers, but in LV2 an odd minor or micro version marks a development build (1.5.0 gave
# minor 5). A release M.m.p is LV2 minor 2 x (100 M + m), micro 2 p: even, and higher for every
# later release (1.5.0 -> 210.0).
set(path "${BUNDLE}/dsp.ttl")
file(READ "${path}" ttl)
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" parts "${VERSION}")
if(NOT parts)
    message(FATAL_ERROR "VERSION=${VERSION}: not a release version M.m.p")
endif()
math(EXPR lv2_minor "2 * (100 * ${CMAKE_MATCH_1} + ${CMAKE_MATCH_2})")
math(EXPR lv2_micro "2 * ${CMAKE_MATCH_3}")
qv_patch(ttl "\tlv2:minorVersion ${CMAKE_MATCH_2} ;\n\tlv2:microVersion ${CMAKE_MATCH_3} ;"
             "\tlv2:minorVersion ${lv2_minor} ;\n\tlv2:microVersion ${lv2_micro} ;")
qv_patch(ttl "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:DelayPlugin , doap:Project ;")
string(REPLACE "\t\tfoaf:mbox <> ;\n" "" ttl "${ttl}")
# JUCE marks no parameter as one hosts should not automate; the unused values are such.
string(REGEX REPLACE "(\trdfs:label \"[^\"\n]* \\(unused\\)\" ;\n)" "\\1\tlv2:portProperty pprop:notAutomatic ;\n"
    ttl "${ttl}")
if(NOT ttl MATCHES "pprop:notAutomatic")
    message(FATAL_ERROR "${path}: no unused parameter found to keep out of automation")
endif()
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
