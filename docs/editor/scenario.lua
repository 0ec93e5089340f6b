-- Neovim (0.7 or later): the two source names become filetype "scenario",
-- and every such buffer is served by `compila_scenario lsp`. Put this file
-- in ~/.config/nvim/plugin/ (or `luafile` it from init.lua); set
-- vim.g.compila_scenario to the program's path if it is not on PATH.
local programma = vim.g.compila_scenario or 'compila_scenario'

vim.api.nvim_create_autocmd({ 'BufRead', 'BufNewFile' }, {
  pattern = { '*_linea.txt', '*-.txt' },
  callback = function() vim.bo.filetype = 'scenario' end,
})

local client_id = nil
vim.api.nvim_create_autocmd('FileType', {
  pattern = 'scenario',
  callback = function(args)
    if client_id == nil or vim.lsp.get_client_by_id(client_id) == nil then
      client_id = vim.lsp.start_client({
        name = 'compila_scenario',
        cmd = { programma, 'lsp' },
        root_dir = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ':p:h'),
      })
    end
    if client_id then vim.lsp.buf_attach_client(args.buf, client_id) end
  end,
})
