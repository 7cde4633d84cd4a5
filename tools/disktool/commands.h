// The commands of disktool. Each gets its parsed operands and options and returns the exit code.
#pragma once

#include "disktool/options.h"

int RunBuild(const ParsedArguments& arguments);    // build MANIFEST OUTDIR
int RunInit(const ParsedArguments& arguments);     // init FOLDER
int RunList(const ParsedArguments& arguments);     // list ARCHIVE
int RunTest(const ParsedArguments& arguments);     // test ARCHIVE
int RunExtract(const ParsedArguments& arguments);  // extract ARCHIVE OUTDIR
int RunPlan(const ParsedArguments& arguments);     // plan PROFILE
int RunCheck(const ParsedArguments& arguments);    // check SETDIR
