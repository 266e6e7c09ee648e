/* A JACK player and recorder for the host tests: plays clicks into a host's inputs and records its
 * outputs, sample-exact, as a float WAV with one channel per recorded port.
 *   jack_io OUT.wav SECONDS [-c FRAME]... [-o PORT]... [-i PORT]... [-t]
 * -c  a click of 1.0 at FRAME of the recording (the player's port is "qvplay:out")
 * -o  a port the player feeds        -i  a port recorded, in the order given
 * -t  record from the first cycle in which the JACK transport rolls, after starting it from 0;
 *     prints "transport FRAME", the transport's frame at the first recorded sample
 * Prints "xruns N", the cycles JACK reported late while it recorded: a busy machine can make a
 * host miss its deadline, and the recording then has a gap that is not the plug-in's.
 * Player and recorder are two clients, so that JACK runs player, host and recorder in that order
 * within one cycle: a single client both feeding and hearing the host would close a loop, which
 * JACK breaks with a cycle of delay. The JACK headers are not installed on the test machines; the
 * few calls are declared here, as libjack exports them. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct jack_client jack_client_t;
typedef struct jack_port jack_port_t;
typedef uint32_t nframes_t;
jack_client_t *jack_client_open(const char *name, int options, int *status, ...);
int jack_client_close(jack_client_t *);
jack_port_t *jack_port_register(jack_client_t *, const char *name, const char *type, unsigned long flags, unsigned long size);
void *jack_port_get_buffer(jack_port_t *, nframes_t);
const char *jack_port_name(const jack_port_t *);
int jack_set_process_callback(jack_client_t *, int (*)(nframes_t, void *), void *);
int jack_activate(jack_client_t *);
int jack_deactivate(jack_client_t *);
int jack_connect(jack_client_t *, const char *source, const char *destination);
nframes_t jack_get_sample_rate(jack_client_t *);
nframes_t jack_last_frame_time(const jack_client_t *);
int jack_transport_query(const jack_client_t *, void *position);
void jack_transport_start(jack_client_t *);
void jack_transport_stop(jack_client_t *);
int jack_transport_locate(jack_client_t *, nframes_t);
int jack_set_xrun_callback(jack_client_t *, int (*)(void *), void *);
#define AUDIO "32 bit float mono audio"
#define IS_INPUT 1
#define IS_OUTPUT 2
#define NO_START_SERVER 1
#define USE_EXACT_NAME 2
#define ROLLING 1

enum { MAX_PORTS = 8, MAX_CLICKS = 16 };
static jack_client_t *player, *recorder;
static jack_port_t *play_port, *rec_ports[MAX_PORTS];
static int n_rec, n_clicks, use_transport;
static long clicks[MAX_CLICKS];
static float *recording;
static long length;
/* Set by the main thread once every connection is made. The recording starts at the next cycle
 * the recorder runs, and the player places its clicks from the frame time of that cycle: each
 * client may see the arming in a different cycle, the frame time is the same for both. */
static volatile int armed;
static volatile long recorded = -1, start_frame = -1;
static volatile long transport_frame = -1;
static volatile int xruns;
/* jack_position_t: two 64-bit fields, the rate, then the frame; room for the rest. */
static uint64_t position[64];

static int play(nframes_t n, void *arg)
{
    (void)arg;
    float *out = jack_port_get_buffer(play_port, n);
    memset(out, 0, n * sizeof *out);
    if (!armed || use_transport || start_frame < 0)
        return 0;
    const long played = (long)(nframes_t)(jack_last_frame_time(player) - (nframes_t)start_frame);
    for (int c = 0; c < n_clicks; c++)
        if (clicks[c] >= played && clicks[c] < played + (long)n)
            out[clicks[c] - played] = 1.0f;
    return 0;
}

static int record(nframes_t n, void *arg)
{
    (void)arg;
    if (!armed || recorded >= length)
        return 0;
    if (recorded < 0) {
        if (use_transport) {
            if (jack_transport_query(recorder, position) != ROLLING)
                return 0;
            transport_frame = ((uint32_t *)position)[5];
        }
        start_frame = jack_last_frame_time(recorder);
        recorded = 0;
    }
    for (int p = 0; p < n_rec; p++) {
        const float *in = jack_port_get_buffer(rec_ports[p], n);
        for (nframes_t i = 0; i < n && recorded + (long)i < length; i++)
            recording[(recorded + i) * n_rec + p] = in[i];
    }
    recorded += n;
    return 0;
}

static int xrun(void *arg)
{
    (void)arg;
    if (armed && recorded >= 0 && recorded < length)
        xruns++;
    return 0;
}

static void write_wav(const char *path, int rate)
{
    FILE *f = fopen(path, "wb");
    if (!f) { perror(path); exit(1); }
    uint32_t data = (uint32_t)(length * n_rec * 4), u32;
    uint16_t u16;
#define PUT(v, x) (v = (x), fwrite(&v, sizeof v, 1, f))
    fwrite("RIFF", 1, 4, f); PUT(u32, 36 + data); fwrite("WAVEfmt ", 1, 8, f);
    PUT(u32, 16); PUT(u16, 3); PUT(u16, n_rec); PUT(u32, rate); PUT(u32, rate * n_rec * 4);
    PUT(u16, n_rec * 4); PUT(u16, 32);
    fwrite("data", 1, 4, f); PUT(u32, data);
    fwrite(recording, 4, (size_t)length * n_rec, f);
    fclose(f);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: jack_io OUT.wav SECONDS [-c FRAME]... [-o PORT]... [-i PORT]... [-t]\n");
        return 2;
    }
    const char *outputs[MAX_PORTS], *inputs[MAX_PORTS];
    int n_out = 0;
    for (int a = 3; a < argc; a++) {
        if (!strcmp(argv[a], "-t")) use_transport = 1;
        else if (a + 1 < argc && !strcmp(argv[a], "-c") && n_clicks < MAX_CLICKS) clicks[n_clicks++] = atol(argv[++a]);
        else if (a + 1 < argc && !strcmp(argv[a], "-o") && n_out < MAX_PORTS) outputs[n_out++] = argv[++a];
        else if (a + 1 < argc && !strcmp(argv[a], "-i") && n_rec < MAX_PORTS) inputs[n_rec++] = argv[++a];
        else { fprintf(stderr, "jack_io: bad argument %s\n", argv[a]); return 2; }
    }
    int status;
    player = jack_client_open("qvplay", NO_START_SERVER | USE_EXACT_NAME, &status);
    recorder = jack_client_open("qvrec", NO_START_SERVER | USE_EXACT_NAME, &status);
    if (!player || !recorder) { fprintf(stderr, "jack_io: no JACK server (status %#x)\n", status); return 1; }
    int rate = (int)jack_get_sample_rate(recorder);
    length = (long)(atof(argv[2]) * rate);
    recording = calloc((size_t)length * (n_rec ? n_rec : 1), sizeof *recording);
    play_port = jack_port_register(player, "out", AUDIO, IS_OUTPUT, 0);
    for (int p = 0; p < n_rec; p++) {
        char name[16];
        snprintf(name, sizeof name, "in_%d", p + 1);
        rec_ports[p] = jack_port_register(recorder, name, AUDIO, IS_INPUT, 0);
    }
    jack_set_process_callback(player, play, NULL);
    jack_set_process_callback(recorder, record, NULL);
    jack_set_xrun_callback(recorder, xrun, NULL);
    if (jack_activate(player) || jack_activate(recorder)) { fprintf(stderr, "jack_io: cannot activate\n"); return 1; }
    for (int p = 0; p < n_out; p++)
        if (jack_connect(player, jack_port_name(play_port), outputs[p])) {
            fprintf(stderr, "jack_io: cannot connect to %s\n", outputs[p]);
            return 1;
        }
    for (int p = 0; p < n_rec; p++)
        if (jack_connect(recorder, inputs[p], jack_port_name(rec_ports[p]))) {
            fprintf(stderr, "jack_io: cannot connect %s\n", inputs[p]);
            return 1;
        }
    /* Connections take effect from the next cycle. */
    usleep(100000);
    if (use_transport) {
        /* A host reads ahead from its files after a relocation before it can play from there. */
        jack_transport_locate(recorder, 0);
        usleep(1000000);
        jack_transport_start(recorder);
    }
    armed = 1;
    /* Generous: the dummy backend runs in real time. */
    for (long waited = 0; recorded < length; waited += 10) {
        if (waited > 1000 * (atof(argv[2]) + 10)) { fprintf(stderr, "jack_io: the recording stalled\n"); return 1; }
        usleep(10000);
    }
    if (use_transport) {
        jack_transport_stop(recorder);
        printf("transport %ld\n", transport_frame);
    }
    printf("xruns %d\n", xruns);
    jack_deactivate(recorder);
    jack_deactivate(player);
    jack_client_close(recorder);
    jack_client_close(player);
    write_wav(argv[1], rate);
    return 0;
}
