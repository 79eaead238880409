// Program entry of kwe.
int main() { return 0; }
