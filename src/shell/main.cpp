// The program's entry: the framework's, which runs theApp.
#include "zova_app.h"

CZovaApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
