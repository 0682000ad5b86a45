foreach(how INT TERM HUP QUIT CTRL-C)
    add_test(NAME e2e.robust_signals.${how}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/robust_signals.sh ${how})
    set_tests_properties(e2e.robust_signals.${how} PROPERTIES TIMEOUT 300
        ENVIRONMENT "${TAVRINO_E2E_ENV}")
endforeach()
foreach(script robust_kill_index robust_resize robust_terminals)
    tavrino_add_e2e(${script}.sh)
endforeach()
tavrino_add_e2e(robust_end_signals.sh)
tavrino_add_e2e(robust_memory_limits.sh)
set_tests_properties(e2e.robust_memory_limits PROPERTIES SKIP_RETURN_CODE 77)
tavrino_add_e2e(robust_stale_temps.sh)
