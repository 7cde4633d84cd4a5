// The commands of disktool. Each takes the arguments after its own name and returns the exit code.
#pragma once

int RunBuild(int argc, char** argv);    // build MANIFEST OUTDIR
int RunList(int argc, char** argv);     // list ARCHIVE
int RunTest(int argc, char** argv);     // test ARCHIVE
int RunExtract(int argc, char** argv);  // extract ARCHIVE OUTDIR
int RunPlan(int argc, char** argv);     // plan PROFILE [--main C:\DIR]
int RunCheck(int argc, char** argv);    // check SETDIR
