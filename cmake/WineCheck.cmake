# Whether a Wine loader starts on this machine, asked again at every configure: the
# 32-bit loader is an i386 program, which a kernel without IA-32 emulation refuses.

# Sets out to the reason the loader cannot be used, or to "" when it starts.
function(vantora_wine_check wine out)
  if(NOT wine)
    set(${out} "no Wine loader for this architecture is installed" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${wine} --version RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  get_filename_component(name ${wine} NAME)
  if(status EQUAL 0)
    set(${out} "" PARENT_SCOPE)
  elseif(name STREQUAL "wine")
    # A kernel that refuses the i386 program makes the shell try it as a script instead.
    set(${out} "${wine} (Wine's 32-bit side) does not start: this machine runs no 32-bit programs"
        PARENT_SCOPE)
  else()
    set(${out} "${wine} --version failed (${status})" PARENT_SCOPE)
  endif()
endfunction()

# A test that reports itself skipped with the reason, so every ctest run shows it.
function(vantora_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo \"$1\"; exit 77" sh "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
