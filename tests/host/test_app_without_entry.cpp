// A library in the place of the application library that exports no entry.
extern "C" __attribute__((visibility("default"))) int tarvioAppVersionOnly() { return 1; }
