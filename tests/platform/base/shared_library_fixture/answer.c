// A library for the SharedLibrary tests to open.
int scrivly_fixture_answer(void) { return 42; }
