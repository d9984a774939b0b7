// A shared library named like libcurl that is not one.
extern "C" int lanmo_not_curl() {
    return 0;
}
