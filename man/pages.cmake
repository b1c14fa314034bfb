# The installed manual, made from man/ratmat.1: the family page ratmat(1),
# and one page per program, the same page under the program's own title,
# with a NAME line that gives its identity (what whatis and apropos show,
# whole in 80 columns), a synopsis with its own size arguments and options,
# and only the options it reads. Identity, entries, size arguments and
# options come from each program's description, through the tool
# ratmat_manual_facts. The pages of the library, man/*.3, go in as they
# are. Compressed with gzip -9n where gzip is found.
#
#   include(man/pages.cmake)
#   ratmat_manual_pages(MAN1_VAR MAN3_VAR)  sets the variables to the pages
#                                           to install in man1 and in man3
#
# At build time the same file runs as a script that writes the pages:
#   cmake -DFACTS=FILE -DSOURCE=man/ratmat.1 -DDIR=OUT_DIR -P man/pages.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  # A text as the page writes it: a backslash as \e, a minus as \-.
  function(roff out_var text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
  endfunction()

  # The text without the blocks between '.\" if OPTION' and '.\" endif'
  # whose option is not among the options given.
  function(only_options out_var text options)
    set(if_marker ".\\\" if ")
    set(end_marker ".\\\" endif\n")
    set(kept "")
    while(TRUE)
      # A marker at the start of a line: the text always begins one.
      string(FIND "\n${text}" "\n${if_marker}" at)
      if(at LESS 0)
        break()
      endif()
      string(SUBSTRING "${text}" 0 ${at} before)
      string(APPEND kept "${before}")
      string(SUBSTRING "${text}" ${at} -1 text)
      string(FIND "${text}" "\n" line_end)
      string(LENGTH "${if_marker}" marker_length)
      math(EXPR name_length "${line_end} - ${marker_length}")
      string(SUBSTRING "${text}" ${marker_length} ${name_length} option)
      string(FIND "${text}" "${end_marker}" close)
      if(close LESS 0)
        message(FATAL_ERROR "${SOURCE}: '${if_marker}${option}' without '.\\\" endif'")
      endif()
      math(EXPR body_start "${line_end} + 1")
      math(EXPR body_length "${close} - ${body_start}")
      string(SUBSTRING "${text}" ${body_start} ${body_length} block)
      if(option IN_LIST options)
        string(APPEND kept "${block}")
      endif()
      string(LENGTH "${end_marker}" end_length)
      math(EXPR after "${close} + ${end_length}")
      string(SUBSTRING "${text}" ${after} -1 text)
    endwhile()
    set(${out_var} "${kept}${text}" PARENT_SCOPE)
  endfunction()

  file(READ ${SOURCE} family)
  string(FIND "${family}" ".SH NAME" name_at)
  string(FIND "${family}" ".SH DESCRIPTION" description_at)
  string(FIND "${family}" "\n" first_line_end)
  if(name_at LESS 0 OR description_at LESS name_at)
    message(FATAL_ERROR "${SOURCE}: no NAME, SYNOPSIS and DESCRIPTION sections")
  endif()
  # The .TH line without its title, the lines before NAME (the registers the
  # body reads), then everything from DESCRIPTION on.
  string(SUBSTRING "${family}" 0 ${first_line_end} title_line)
  string(REGEX REPLACE "^\\.TH [^ ]+ " "" title_rest "${title_line}")
  math(EXPR preamble_start "${first_line_end} + 1")
  math(EXPR preamble_length "${name_at} - ${preamble_start}")
  string(SUBSTRING "${family}" ${preamble_start} ${preamble_length} preamble)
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
      message(FATAL_ERROR "${FACTS}: not name, statement, entries, size arguments, inputs and options: '${line}'")
    endif()
    list(GET fields 0 program)
    list(GET fields 1 statement)
    list(GET fields 2 entries)
    list(GET fields 3 operands)
    list(GET fields 4 inputs)
    list(GET fields 5 options)
    roff(statement "${statement}")
    string(TOLOWER "${operands}" operands)
    string(REPLACE " " ";" options "${options}")
    # The options of the teacher's own values, under the names of the inputs.
    string(REPLACE " " ";" inputs "${inputs}")
    list(LENGTH inputs input_count)
    if(input_count EQUAL 1)
      set(given ".RB [ \\-\\-matrix\n.BR ${inputs}= \\fIROWS\\fP ]")
    else()
      set(given ".RB [ \\-\\-matrix\n.IR NAME = ROWS ]...")
    endif()
    if("scalar" IN_LIST options)
      string(APPEND given "\n.RB [ \\-\\-scalar\n.IR K ]")
    endif()
    if("steps" IN_LIST options)
      string(APPEND given "\n.RB [ \\-\\-steps ]")
    endif()
    # The kind of entries, as the name's last letter says it (z or q).
    string(REGEX MATCH ".$" kind "${program}")
    only_options(own_body "${body}" "${options}")
    string(TOUPPER ${program} title)
    file(WRITE ${DIR}/${program}.1 ".TH ${title} ${title_rest}
${preamble}.SH NAME
${program} \\- ${statement} (ratmat ${kind})
.SH SYNOPSIS
.B ${program}
.RB [ \\-\\-seed
.IR N ]
${given}
.RB [ \\%\\-\\-handout [= \\fIFORMAT\\fP ]
|
.BR \\%\\-\\-worksheet [= \\fIFORMAT\\fP ]
.RB [ \\-\\-count
.IR N ]]
.RI [ \"${operands}\" ]
.br
.B ${program}
.B \\-\\-help
|
.B \\-\\-version
${own_body}")
  endforeach()
  return()
endif()

function(ratmat_manual_pages man1_var man3_var)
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
  # The library's pages, as written.
  file(GLOB library_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.3)

  find_program(RATMAT_GZIP gzip)
  foreach(section 1 3)
    set(installed_${section})
  endforeach()
  foreach(page IN LISTS pages library_pages)
    get_filename_component(name ${page} NAME)
    string(REGEX MATCH "[0-9]$" section "${name}")
    if(RATMAT_GZIP)
      add_custom_command(OUTPUT ${dir}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${RATMAT_GZIP} -9 -n -c ${page} > ${dir}/${name}.gz
        DEPENDS ${page}
        VERBATIM)
      list(APPEND installed_${section} ${dir}/${name}.gz)
    else()
      list(APPEND installed_${section} ${page})
    endif()
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${installed_1})
  # The library's pages are installed with the library, so they are built
  # with it, also where only the library is built.
  add_custom_target(library_pages ALL DEPENDS ${installed_3})
  add_dependencies(ratmat library_pages)
  set(${man1_var} ${installed_1} PARENT_SCOPE)
  set(${man3_var} ${installed_3} PARENT_SCOPE)
endfunction()
