// Linked with the whole of one library (a layer of the framework, the packet)
// and the libraries below it: the link fails when that library uses a symbol
// of a library above.
int main() { return 0; }
