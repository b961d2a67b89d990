# Makes the demo data folder OUT from the plain sources in SRC.
# Called at build time with -DSRC=... -DOUT=... and, once the content tool
# exists, -DTOOL=<path of orbanta-tool>. Each step that makes content adds
# itself here.
file(MAKE_DIRECTORY "${OUT}")
