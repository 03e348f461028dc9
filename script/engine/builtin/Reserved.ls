// An empty script: it keeps the scripts after it at their fixed positions in the block.
