// The program's entry: hands over to the start routine.
int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    return 0;
}
