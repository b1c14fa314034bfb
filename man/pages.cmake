# One manual page per program, made from man/ratmat.1: the same page under
# the program's own title, with a NAME line that gives its identity and its
# entries (what whatis and apropos show) and a synopsis of its own.
# Compressed with gzip -9n where gzip is found.
#
#   ratmat_manual_pages(OUT_VAR)  sets OUT_VAR to the pages to install

# The identity of each pair of programs, as the page writes it.
set(ratmat_identity_flpt "m = transpose(transpose(m))")
set(ratmat_identity_flps "transpose(A + B) = transpose(A) + transpose(B)")
set(ratmat_identity_flpd "transpose(A \\- B) = transpose(A) \\- transpose(B)")
set(ratmat_identity_flpk "transpose(kA) = k transpose(A)")
set(ratmat_identity_flpp "transpose(AB) = transpose(B) transpose(A)")
set(ratmat_identity_flprcp "Inverse(Transpose(m)) = Transpose(Inverse(m))")
set(ratmat_identity_rcppr "invAB = invB invA")
set(ratmat_identity_nula "A + m0 = m0 + A")
set(ratmat_identity_nuls "A \\- A = 0")
set(ratmat_identity_nuln "m0 \\- A = \\-A")
set(ratmat_identity_nulm "Am0 = m0A = 0")

function(ratmat_manual_pages out_var)
  set(source ${PROJECT_SOURCE_DIR}/man/ratmat.1)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} family)
  string(FIND "${family}" ".SH NAME" name_at)
  string(FIND "${family}" ".SH DESCRIPTION" description_at)
  string(FIND "${family}" "\n" first_line_end)
  if(name_at LESS 0 OR description_at LESS name_at)
    message(FATAL_ERROR "${source}: no NAME, SYNOPSIS and DESCRIPTION sections")
  endif()
  # The .TH line without its title, then everything from DESCRIPTION on.
  string(SUBSTRING "${family}" 0 ${first_line_end} title_line)
  string(REGEX REPLACE "^\\.TH [^ ]+ " "" title_rest "${title_line}")
  string(SUBSTRING "${family}" ${description_at} -1 body)

  find_program(RATMAT_GZIP gzip)
  set(dir ${PROJECT_BINARY_DIR}/man)
  file(MAKE_DIRECTORY ${dir})
  set(pages)
  foreach(program IN LISTS RATMAT_PROGRAMS)
    string(REGEX REPLACE "[zq]$" "" pair ${program})
    if(NOT DEFINED ratmat_identity_${pair})
      message(FATAL_ERROR "man/pages.cmake: no identity for ${program}")
    endif()
    if(program MATCHES "z$")
      set(entries "whole numbers")
    else()
      set(entries "fractions")
    endif()
    if(pair MATCHES "^nul[asn]$")
      set(operands "\"rows columns\"")
    else()
      set(operands "n")
    endif()
    # The options of the teacher's own values, under the names of the inputs.
    if(pair MATCHES "^(flpt|flprcp)$")
      set(given ".RB [ \\-\\-matrix\n.BR m= \\fIROWS\\fP ]")
    elseif(pair MATCHES "^(flps|flpd|flpp|rcppr)$")
      set(given ".RB [ \\-\\-matrix\n.IR NAME = ROWS ]...")
    else()
      set(given ".RB [ \\-\\-matrix\n.BR A= \\fIROWS\\fP ]")
    endif()
    if(pair STREQUAL "flpk")
      string(APPEND given "\n.RB [ \\-\\-scalar\n.IR K ]")
    endif()
    string(TOUPPER ${program} title)
    set(page ".TH ${title} ${title_rest}
.SH NAME
${program} \\- demonstrate ${ratmat_identity_${pair}} on matrices of ${entries}
.SH SYNOPSIS
.B ${program}
.RB [ \\-\\-seed
.IR N ]
${given}
.RB [ \\%\\-\\-handout [= \\fIFORMAT\\fP ]
.RB [ \\-\\-count
.IR N ]]
.RI [ ${operands} ]
.br
.B ${program}
.B \\-\\-help
|
.B \\-\\-version
${body}")
    file(CONFIGURE OUTPUT ${dir}/${program}.1 CONTENT "${page}" @ONLY)
    if(RATMAT_GZIP)
      add_custom_command(OUTPUT ${dir}/${program}.1.gz
        COMMAND ${RATMAT_GZIP} -9 -n -c ${dir}/${program}.1 > ${dir}/${program}.1.gz
        DEPENDS ${dir}/${program}.1
        VERBATIM)
      list(APPEND pages ${dir}/${program}.1.gz)
    else()
      list(APPEND pages ${dir}/${program}.1)
    endif()
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${pages})
  set(${out_var} ${pages} PARENT_SCOPE)
endfunction()
