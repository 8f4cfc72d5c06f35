#include "VelmoraProgram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    VelmoraProgram program;
    program.start();
    return QApplication::exec();
}
