/* Loaded before a program (LD_PRELOAD), it makes the program's UDP datagrams go as over a
 * poorer network than the machine's own:
 *   LARKMOOR_ONLY_PORT=P   they go only to port P, as from a home behind its router that reaches
 *                          the host whose address it typed and no other player; the rest is
 *                          dropped as if it were sent;
 *   LARKMOOR_LOSS=S        a share S (0 to 1) of those sent and of those received is lost.
 * The losses are drawn from LARKMOOR_SEED (the process id without it). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netinet/in.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

static int g_port = -1;
static unsigned g_loss = 0; /* of 2^16 */
static unsigned g_seed = 1;
static pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;

static void Settings(void) {
    if (g_port >= 0) return;
    const char* port = getenv("LARKMOOR_ONLY_PORT");
    const char* loss = getenv("LARKMOOR_LOSS");
    const char* seed = getenv("LARKMOOR_SEED");
    g_seed = seed ? (unsigned)atoi(seed) : (unsigned)getpid();
    g_loss = loss ? (unsigned)(atof(loss) * 65536.0) : 0;
    g_port = port ? atoi(port) : 0;
}

static int Lost(void) {
    Settings();
    if (!g_loss) return 0;
    pthread_mutex_lock(&g_mutex);
    const unsigned draw = (unsigned)rand_r(&g_seed) & 0xFFFF;
    pthread_mutex_unlock(&g_mutex);
    return draw < g_loss;
}

static int Allowed(const void* to) {
    Settings();
    const struct sockaddr* a = (const struct sockaddr*)to;
    if (!g_port || !a || a->sa_family != AF_INET) return 1;
    return ntohs(((const struct sockaddr_in*)a)->sin_port) == g_port;
}

static ssize_t Length(const struct msghdr* msg) {
    ssize_t n = 0;
    for (size_t i = 0; i < msg->msg_iovlen; ++i) n += (ssize_t)msg->msg_iov[i].iov_len;
    return n;
}

ssize_t sendmsg(int fd, const struct msghdr* msg, int flags) {
    static ssize_t (*real)(int, const struct msghdr*, int);
    if (!real) real = (ssize_t(*)(int, const struct msghdr*, int))dlsym(RTLD_NEXT, "sendmsg");
    if (msg && (!Allowed(msg->msg_name) || Lost())) return Length(msg);
    return real(fd, msg, flags);
}

ssize_t sendto(int fd, const void* buf, size_t len, int flags, const struct sockaddr* to,
               socklen_t tolen) {
    static ssize_t (*real)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t))dlsym(
            RTLD_NEXT, "sendto");
    if (!Allowed(to) || Lost()) return (ssize_t)len;
    return real(fd, buf, len, flags, to, tolen);
}

ssize_t recvmsg(int fd, struct msghdr* msg, int flags) {
    static ssize_t (*real)(int, struct msghdr*, int);
    if (!real) real = (ssize_t(*)(int, struct msghdr*, int))dlsym(RTLD_NEXT, "recvmsg");
    for (;;) {
        const ssize_t n = real(fd, msg, flags);
        /* A datagram lost on its way in is as if it never came; the next is read. */
        if (n < 0 || !Lost()) return n;
    }
}
