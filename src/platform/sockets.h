#pragma once

// The system's socket declarations: sockaddr_in, sockaddr_in6, inet_pton,
// htons and the rest (Winsock on Windows).

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif
