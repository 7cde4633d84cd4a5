// A helper of a tool: outside every layer.
