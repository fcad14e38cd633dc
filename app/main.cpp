// The program's entry: the engine's start-up reads no command line.
int main() { return 0; }
