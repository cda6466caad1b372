// The leak check's defaults of a sanitised shot: the project's list of third-party leaks (an
// LSAN_OPTIONS of the environment still wins), so a run by hand reports only our own.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" TARVIO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
