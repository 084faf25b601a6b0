// crushline: the game's executable. See AppOptions for the command line.
#include "app/App.h"

int main(int argc, char** argv) {
    return Crushline::App::Main(argc, argv);
}
