# The installed manual, made from man/ratmat.1: the family page ratmat(1),
# and one page per program, the same page under the program's own title,
# with a NAME line that gives its identity and its entries (what whatis and
# apropos show) and a synopsis with its own size arguments. Identity,
# entries and size arguments come from each program's description, through
# the tool ratmat_manual_facts. Compressed with gzip -9n where gzip is found.
#
#   include(man/pages.cmake)
#   ratmat_manual_pages(OUT_VAR)  sets OUT_VAR to the pages to install
#
# At build time the same file runs as a script that writes the pages:
#   cmake -DFACTS=FILE -DSOURCE=man/ratmat.1 -DDIR=OUT_DIR -P man/pages.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  # A text as the page writes it: a backslash as \e, a minus as \-.
  function(roff out_var text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
  endfunction()

  file(READ ${SOURCE} family)
  string(FIND "${family}" ".SH NAME" name_at)
  string(FIND "${family}" ".SH DESCRIPTION" description_at)
  string(FIND "${family}" "\n" first_line_end)
  if(name_at LESS 0 OR description_at LESS name_at)
    message(FATAL_ERROR "${SOURCE}: no NAME, SYNOPSIS and DESCRIPTION sections")
  endif()
  # The .TH line without its title, then everything from DESCRIPTION on.
  string(SUBSTRING "${family}" 0 ${first_line_end} title_line)
  string(REGEX REPLACE "^\\.TH [^ ]+ " "" title_rest "${title_line}")
  string(SUBSTRING "${family}" ${description_at} -1 body)

  file(WRITE ${DIR}/ratmat.1 "${family}")
  file(STRINGS ${FACTS} lines)
  if(NOT lines)
    message(FATAL_ERROR "${FACTS}: no programs")
  endif()
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 6)
      message(FATAL_ERROR "${FACTS}: not name, statement, entries, size arguments, inputs and scalar: '${line}'")
    endif()
    list(GET fields 0 program)
    list(GET fields 1 statement)
    list(GET fields 2 entries)
    list(GET fields 3 operands)
    list(GET fields 4 inputs)
    list(GET fields 5 scalar)
    roff(statement "${statement}")
    string(TOLOWER "${operands}" operands)
    # The options of the teacher's own values, under the names of the inputs.
    string(REPLACE " " ";" inputs "${inputs}")
    list(LENGTH inputs input_count)
    if(input_count EQUAL 1)
      set(given ".RB [ \\-\\-matrix\n.BR ${inputs}= \\fIROWS\\fP ]")
    else()
      set(given ".RB [ \\-\\-matrix\n.IR NAME = ROWS ]...")
    endif()
    if(scalar STREQUAL "k")
      string(APPEND given "\n.RB [ \\-\\-scalar\n.IR K ]")
    endif()
    string(TOUPPER ${program} title)
    file(WRITE ${DIR}/${program}.1 ".TH ${title} ${title_rest}
.SH NAME
${program} \\- demonstrate the matrix identity ${statement} on matrices of ${entries} (ratmat)
.SH SYNOPSIS
.B ${program}
.RB [ \\-\\-seed
.IR N ]
${given}
.RB [ \\%\\-\\-handout [= \\fIFORMAT\\fP ]
.RB [ \\-\\-count
.IR N ]]
.RI [ \"${operands}\" ]
.br
.B ${program}
.B \\-\\-help
|
.B \\-\\-version
${body}")
  endforeach()
  return()
endif()

function(ratmat_manual_pages out_var)
  set(source ${PROJECT_SOURCE_DIR}/man/ratmat.1)
  set(dir ${PROJECT_BINARY_DIR}/man)
  set(facts ${dir}/facts.txt)
  add_executable(ratmat_manual_facts ${PROJECT_SOURCE_DIR}/man/facts.cpp)
  target_link_libraries(ratmat_manual_facts PRIVATE catalog)

  set(names ratmat ${RATMAT_PROGRAMS})
  list(TRANSFORM names PREPEND ${dir}/ OUTPUT_VARIABLE pages)
  list(TRANSFORM pages APPEND .1)
  add_custom_command(OUTPUT ${pages}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ratmat_manual_facts > ${facts}
    COMMAND ${CMAKE_COMMAND} -DFACTS=${facts} -DSOURCE=${source} -DDIR=${dir}
            -P ${PROJECT_SOURCE_DIR}/man/pages.cmake
    DEPENDS ratmat_manual_facts ${source} ${PROJECT_SOURCE_DIR}/man/pages.cmake
    COMMENT "Manual pages"
    VERBATIM)

  find_program(RATMAT_GZIP gzip)
  set(installed)
  foreach(page IN LISTS pages)
    if(RATMAT_GZIP)
      add_custom_command(OUTPUT ${page}.gz
        COMMAND ${RATMAT_GZIP} -9 -n -c ${page} > ${page}.gz
        DEPENDS ${page}
        VERBATIM)
      list(APPEND installed ${page}.gz)
    else()
      list(APPEND installed ${page})
    endif()
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${installed})
  set(${out_var} ${installed} PARENT_SCOPE)
endfunction()
