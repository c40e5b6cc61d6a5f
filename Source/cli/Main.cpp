/*
 * Entry point that hands the arguments to the command-line tool and returns its exit status.
 */
#include "cli/CommandLineTool.h"

int main (int argc, char* argv[])
{
    return cli::CommandLineTool().run (argc, argv);
}
