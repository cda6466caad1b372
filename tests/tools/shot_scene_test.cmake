# Runs `shot` on one built-in scene (SCENE) and checks that it wrote a PNG of the asked size.
file(REMOVE "${OUT}")
execute_process(COMMAND "${SHOT}" --scene "${SCENE}" --size 960x540 --out "${OUT}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shot --scene ${SCENE} exited ${rc}: ${err}")
endif()
if(NOT out MATCHES "wrote .* 960x540 centre #" OR NOT EXISTS "${OUT}")
  message(FATAL_ERROR "unexpected shot output: ${out}")
endif()
file(SIZE "${OUT}" bytes)
if(bytes LESS 5000)
  message(FATAL_ERROR "PNG of ${bytes} bytes")
endif()
