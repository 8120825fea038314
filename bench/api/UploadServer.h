#pragma once

// The benchmark's server process: the fake media service on 127.0.0.1 answering 200 to the
// upload and conversion endpoints. It keeps none of the bodies (only their sizes), and for each
// request prints "REQUEST <path> <body bytes> <file part bytes> <peak RSS KiB>" on standard
// output; the first line is "PORT <port>".
int runUploadServer(int argc, char* argv[]);
