# The floors of the core, held by what each folder's sources include.
#
# model/ is the ground floor: the circuit's elements, links and nodes, and the spatial index. It
# includes nothing from the floors built on it. The compiler builds and runs circuits and knows
# nothing of the document, editing, drawing or windows. The editor edits a circuit through the
# parts it is given and knows neither the document that owns them, the compiler, the history nor
# windows. The history keeps states of a circuit and an editing session's selection and knows no
# document either. A source that breaks a rule stops the configuration
# (included from CMakeLists.txt) and fails the test layering_includes (run with cmake -P, SRC set
# to the source folder).

set(_wb_floor_rules
  "model:compiler,document,editing,files,history,rendering,shell,clipboard,verify,export,authoring,cli"
  "compiler:document,editing,files,history,rendering,shell,clipboard,verify,export,authoring,cli"
  "editing:document,compiler,history,shell,clipboard,verify,export,authoring,cli"
  "history:document,compiler,files,rendering,shell,clipboard,verify,export,authoring,cli")

# Sets `out_var` to one line per include that breaks a rule, empty when none does.
function(wb_check_includes src_dir out_var)
  set(broken "")
  foreach(rule IN LISTS _wb_floor_rules)
    string(REPLACE ":" ";" fields "${rule}")
    list(GET fields 0 floor)
    list(GET fields 1 forbidden)
    string(REPLACE "," "|" forbidden "${forbidden}")
    file(GLOB sources "${src_dir}/${floor}/*.h" "${src_dir}/${floor}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${forbidden})/")
      foreach(line IN LISTS lines)
        file(RELATIVE_PATH rel "${src_dir}" "${source}")
        string(STRIP "${line}" line)
        list(APPEND broken "${rel}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  set(${out_var} "${broken}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  wb_check_includes("${SRC}" broken)
  if(broken)
    list(JOIN broken "\n  " text)
    message(FATAL_ERROR "A floor includes what is built on it:\n  ${text}")
  endif()
endif()
