/* Help context number 100, the same one topicForContext is asked for. */
#define IDH_START 100
