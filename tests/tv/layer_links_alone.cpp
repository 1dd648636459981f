// Linked with the whole of one layer of the framework and the layers below
// it: the link fails when that layer uses a symbol of a layer above.
int main() { return 0; }
