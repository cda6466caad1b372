// The application code as one shared library; the host program loads it from its data folder.
namespace tarvio {

extern "C" __attribute__((visibility("default"))) const char* tarvioAppVersion() {
  return "300.2.179+3257";
}

}  // namespace tarvio
