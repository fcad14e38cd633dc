// The content tool's writer, tested with the animation reader.
#include "tools/ban_writer/ban_writer.cpp"
