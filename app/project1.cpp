// The program's entry: everything is in the start-up routine.

#include "app/start_up.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
