// Entry point of Meadow Archer on the desktop. The application shell takes over from here.
int main() { return 0; }
