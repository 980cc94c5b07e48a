/* Loaded before a program (LD_PRELOAD), it lets the program's UDP datagrams go only to one port,
 * LARKMOOR_ONLY_PORT, as a machine in a home behind its router reaches the host it typed the
 * address of and no other player: every other datagram is dropped as if it were sent. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/types.h>

static int Allowed(const void* to) {
    static int port = -1;
    if (port < 0) {
        const char* text = getenv("LARKMOOR_ONLY_PORT");
        port = text ? atoi(text) : 0;
    }
    const struct sockaddr* a = (const struct sockaddr*)to;
    if (!port || !a || a->sa_family != AF_INET) return 1;
    return ntohs(((const struct sockaddr_in*)a)->sin_port) == port;
}

static ssize_t Length(const struct msghdr* msg) {
    ssize_t n = 0;
    for (size_t i = 0; i < msg->msg_iovlen; ++i) n += (ssize_t)msg->msg_iov[i].iov_len;
    return n;
}

ssize_t sendmsg(int fd, const struct msghdr* msg, int flags) {
    static ssize_t (*real)(int, const struct msghdr*, int);
    if (!real) real = (ssize_t(*)(int, const struct msghdr*, int))dlsym(RTLD_NEXT, "sendmsg");
    if (msg && !Allowed(msg->msg_name)) return Length(msg);
    return real(fd, msg, flags);
}

ssize_t sendto(int fd, const void* buf, size_t len, int flags, const struct sockaddr* to,
               socklen_t tolen) {
    static ssize_t (*real)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t))dlsym(
            RTLD_NEXT, "sendto");
    if (!Allowed(to)) return (ssize_t)len;
    return real(fd, buf, len, flags, to, tolen);
}
