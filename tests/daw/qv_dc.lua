ardour {
	["type"]    = "dsp",
	name        = "QV Test DC",
	category    = "Utility",
	author      = "QV tests",
	license     = "MIT",
	description = [[Adds the tiny constant that the plug-in's anti-denormal offsets leave on silence.]]
}
function dsp_ioconfig () return { { audio_in = 2, audio_out = 2 } } end
function dsp_run (ins, outs, n_samples)
	for c = 1, 2 do
		if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end
		local a = outs[c]:array ()
		for i = 1, n_samples do a[i] = a[i] + 1.5736e-11 end
	end
end
